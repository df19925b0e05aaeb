function LuaDriverInitialization (id)
  driver = id; client = XURLClientSetup (id)
  local body, status, json = XURLSendGetRequest (id, client, '$URL')
  XURLJsonGetString (id, client, 'v'); XURLJsonGetInteger (id, client, 'v'); XURLJsonGetDouble (id, client, 'v')
  XURLSendBackgroundGetRequest (id, client, '$URL')
  XSleep (id, 5)
end
function LuaURLReplyCallback (client, reply, status, json)
  XURLJsonGetString (driver, client, 'v'); XURLJsonGetInteger (driver, client, 'v')
end
--reply--
{"v": ["text", 2], "w": [2.5]}