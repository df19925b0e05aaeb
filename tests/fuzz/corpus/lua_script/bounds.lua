function LuaDriverInitialization (id)
  XSleep (id, 100000)
  local t = {}
  pcall (function () for i = 1, 1e9 do t[i] = string.rep ("x", 1e5) end end)
  t = nil
  while true do pcall (function () while true do end end) end
end
function LuaTimerCallback () while true do end end
function LuaUIUpdatedCallback () error ({}) end
