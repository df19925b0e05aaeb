#pragma once

// The value data type of a parameter value, stored as its number (the attribute VT of a module
// value or a parameter default).
enum KorvelValueDataType : int
{
    KorvelValueDataTypeInteger = 0,
    KorvelValueDataTypeBoolean = 1,
    KorvelValueDataTypeDouble = 2,
    KorvelValueDataTypeString = 3,
    KorvelValueDataTypeBinary = 4
};
