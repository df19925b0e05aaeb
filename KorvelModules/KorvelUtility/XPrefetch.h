#pragma once

#include <cstddef>
#include <cstdint>

/*  Hints for the walks over a whole project (a save, a compile check): the objects of a model lie
    scattered over the heap, a walk finds each one missing from the cache and waits for it, one
    after the other. Asking for the objects of a list before the walk reaches them lets those
    waits overlap. A hint changes nothing but timing: a null object is passed over, and nothing
    is read through the pointers. */
class XPrefetch
{
public:
    XPrefetch() = delete;

    static constexpr size_t C_lineSize = 64;
    // The part of a large object (a module, a container) that a walk reads first: the fields of
    // its base classes.
    static constexpr size_t C_objectHeadBytes = 512;

    // The first `bytes` of the object.
    static void XprefetchObject (const void* object, size_t bytes) noexcept
    {
        if (object == nullptr)
            return;
        // Addresses as numbers: the bytes asked for may reach past a smaller object's end.
        const auto start = reinterpret_cast<std::uintptr_t> (object);
        for (size_t offset = 0; offset < bytes; offset += C_lineSize)
            __builtin_prefetch (reinterpret_cast<const void*> (start + offset));
        // An object that does not start on a line boundary ends on one line more.
        if (bytes > 0)
            __builtin_prefetch (reinterpret_cast<const void*> (start + bytes - 1));
    }

    // The line of one field (a null field is passed over).
    static void XprefetchLine (const void* field) noexcept
    {
        if (field != nullptr)
            __builtin_prefetch (field);
    }

    // The first `bytes` of every object of a list of pointers (any range of pointers).
    template <typename Pointers>
    static void XprefetchObjects (const Pointers& pointers, size_t bytes) noexcept
    {
        for (const auto* object : pointers)
            XprefetchObject (object, bytes);
    }
};
