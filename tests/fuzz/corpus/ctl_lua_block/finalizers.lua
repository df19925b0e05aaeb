pcall (setmetatable, {}, { __gc = function () while true do end end })
local mt = { __gc = false }
pcall (setmetatable, {}, mt)
mt.__gc = function () local t = {} while true do t[#t + 1] = string.rep ('x', 4096) end end
pcall (setmetatable, {}, setmetatable ({}, { __index = { __gc = print } }))
collectgarbage ()
collectgarbage ('step')
return setmetatable ({ ['1_Logic'] = true }, { __index = function () error ('index') end }), 'fin'
