-- Fill an array of one million from the top down, then sum it.
local a = {}
local i = 999999
while i >= 0 do a[i] = i; i = i - 1 end
local t = 0
i = 0
while i < 1e6 do t = t + a[i]; i = i + 1 end
assert(t == 499999500000)
