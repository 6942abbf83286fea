-- A 100,000-character string built one character at a time.
local s = "7"
local i = 0
while i < 99999 do
  s = s .. "7"
  i = i + 1
end
assert(#s == 100000)
