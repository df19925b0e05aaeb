big = {}
pcall (function () for i = 1, 1e9 do big[i] = string.rep ('x', 1e5) .. i end end)
while true do pcall (function () while true do end end) end
