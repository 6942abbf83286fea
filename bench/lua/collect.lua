-- The collector benchmark's shape: 100,000 tables of two fields, every other
-- one held by one list table, the rest garbage. Times (best of 10, in ms)
-- the allocation of the tables with the collector stopped, and a full
-- collection of the half-reachable heap. Prints "alloc <ms> collect <ms>".
local N = 100000
local best_alloc, best_collect = math.huge, math.huge
for _ = 1, 10 do
  collectgarbage("collect")
  collectgarbage("stop")
  local start = os.clock()
  local list = {}
  for i = 0, N - 1 do
    local t = {n = i, m = 0}
    if i % 2 == 0 then list[i // 2 + 1] = t end
  end
  local alloc = os.clock() - start
  start = os.clock()
  collectgarbage("collect")
  local collect = os.clock() - start
  assert(#list == N // 2)
  collectgarbage("restart")
  best_alloc = math.min(best_alloc, alloc)
  best_collect = math.min(best_collect, collect)
end
print(string.format("alloc %.3f collect %.3f", best_alloc * 1000, best_collect * 1000))
