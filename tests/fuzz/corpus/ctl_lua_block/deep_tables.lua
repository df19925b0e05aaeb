local t = {}
local c = t
for i = 1, 100000 do c.next = {} c = c.next end
local m = setmetatable ({}, { __index = function (self, k) return self[k .. 'x'] end })
pcall (function () return m.a end)
local r = {}
r['1_Logic'] = setmetatable ({}, { __eq = function () error ('eq') end })
r['3_Numeric'] = t
r['5_Binary'] = { 'not', 'bytes' }
deep = t
return r, string.rep ('d', 100000)
