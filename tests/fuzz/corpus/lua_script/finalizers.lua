pcall (setmetatable, {}, { __gc = function () while true do end end })
local mt = { __gc = false }
pcall (setmetatable, {}, mt)
mt.__gc = function () local t = {} while true do t[#t + 1] = string.rep ('x', 4096) end end
collectgarbage ()
function LuaDriverInitialization (id)
  pcall (setmetatable, {}, setmetatable ({}, { __index = { __gc = print } }))
  collectgarbage ('step')
  XUIGetStatus (id, string.rep ('n', 100000))
end
function LuaTimerCallback () collectgarbage () end
