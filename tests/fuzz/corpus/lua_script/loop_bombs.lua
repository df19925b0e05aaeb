local huge = setmetatable ({}, { __len = function () return 1 << 52 end })
local s = string.rep ('', 1 << 52) .. string.rep ('', 1 << 52, '')
pcall (table.move, {}, 1, 1 << 52, 2)
function LuaDriverInitialization (id)
  pcall (table.insert, huge, 1, 'x')
  table.move ({}, 1, 1 << 52, 1, {})
end
function LuaTimerCallback () table.remove (huge, 1) end
function LuaUIUpdatedCallback () string.gsub (string.rep ('a', 1 << 16), '', string.rep ('%0', 1 << 16)) end
function LuaUDPServerMessageReceivedCallback (s, d) string.gsub (string.rep (d, 1 << 10), '(x*)', string.rep ('%1', 1 << 16)) end
function LuaURLReplyCallback () pcall (table.sort, huge, rawequal) table.sort (setmetatable ({}, { __len = function () return 1 << 30 end, __index = rawlen })) end
