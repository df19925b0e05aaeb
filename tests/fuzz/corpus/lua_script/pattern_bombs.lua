local s = string.rep ('a', 32)
pcall (string.find, s, '.-.-.-.-.-.-.-.-b')
function LuaDriverInitialization (id)
  pcall (string.match, s, '(.-)(.-)(.-)(.-)(.-)(.-)%1%2b')
  for x in s:gmatch ('.*.*.*.*.*.*b') do end
end
function LuaTimerCallback () string.gsub (s, '.-.-.-.-.-.-.-.-b', function () return 'x' end) end
function LuaUIUpdatedCallback () string.find (string.rep ('a', 1 << 20), string.rep ('a', 1 << 19) .. 'b', 1, true) end
function LuaUDPServerMessageReceivedCallback (s, d) string.gsub (d, '%f[%w]%w+', { a = 1 }) string.match (d, '%b()') end
