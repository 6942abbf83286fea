-- A counting loop of 10 million.
local i = 0
while i < 1e7 do i = i + 1 end
assert(i == 1e7)
