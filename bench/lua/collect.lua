-- The collector benchmark's shape: 100,000 tables of two fields, every other
-- one held by one list table, the rest garbage. Over 20 rounds, times the
-- allocation of the tables with the collector stopped and a full collection
-- of the half-reachable heap. Prints, in ms, "alloc <best> <mean> collect
-- <best> <mean>".
local N, ROUNDS = 100000, 20
local alloc, collect = {}, {}
for r = 1, ROUNDS do
  collectgarbage("collect")
  collectgarbage("stop")
  local start = os.clock()
  local list = {}
  for i = 0, N - 1 do
    local t = {n = i, m = 0}
    if i % 2 == 0 then list[i // 2 + 1] = t end
  end
  alloc[r] = os.clock() - start
  start = os.clock()
  collectgarbage("collect")
  collect[r] = os.clock() - start
  assert(#list == N // 2)
  collectgarbage("restart")
end
local function best_mean(t)
  local best, sum = math.huge, 0
  for _, v in ipairs(t) do best = math.min(best, v); sum = sum + v end
  return best * 1000, sum / #t * 1000
end
local ab, am = best_mean(alloc)
local cb, cm = best_mean(collect)
print(string.format("alloc %.3f %.3f collect %.3f %.3f", ab, am, cb, cm))
