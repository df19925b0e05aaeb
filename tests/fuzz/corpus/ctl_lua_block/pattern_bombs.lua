local s = string.rep ('a', 32)
pcall (string.find, s, '.-.-.-.-.-.-.-.-b')
pcall (string.match, s, '(.-)(.-)(.-)(.-)(.-)(.-)%1%2b')
for x in s:gmatch ('.*.*.*.*.*.*b') do end
string.gsub (s, '.-.-.-.-.-.-.-.-b', function () return 'x' end)
return {}, string.find (string.rep ('a', 1 << 20), string.rep ('a', 1 << 19) .. 'b', 1, true)
