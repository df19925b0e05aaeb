function LuaDriverInitialization (id, ip, p)
  driver = id
  udp = XUDPServerSetup (id, 39499)
  url = XURLClientSetup (id)
  XStartTimer (id, 50)
  XUIUpdateRequest (id, "Vol", "3")
  XConsoleLog (id, "status " .. XUIGetStatus (id, "Vol") .. "\n")
end
function LuaTimerCallback () XStopTimer (driver) end
function LuaUIUpdatedCallback (name, value) XUIUpdateRequest (driver, name, value) end
function LuaTCPServerConnectionCreatedCallback (s, c) XTCPServerReplyMessage (driver, s, c, "hi") end
function LuaTCPServerConnectionClosedCallback (s, c) XTCPServerClose (driver, s) end
function LuaTCPServerMessageReceivedCallback (s, c, data) XTCPServerReplyMessage (driver, s, c, data) end
function LuaTCPClientMessageReceivedCallback (c, data) XTCPClientClose (driver, c) end
function LuaUDPServerMessageReceivedCallback (s, data) XUDPClientSendMessage (driver, "127.0.0.1", 39498, 0, data); XUDPServerClose (driver, s) end
function LuaURLReplyCallback (c, reply, status, json)
  local found, v = XURLJsonGetInteger (driver, c, "v")
  XURLClientClose (driver, c)
end
