// PATH and TMLN chunks from a description: paths with their kind, closed
// flag, precision and control points; timelines with their moments, each
// moment an event record bound to a code index.
//
//   datafile::PathDesc square{"pth_square"};
//   square.points = {{0, 0, 100}, {100, 0, 100}};
//   datafile::AddPaths(w, {square});
//   datafile::TimelineDesc intro{"tl_intro"};
//   intro.moments.push_back({10, stepCode});
//   datafile::AddTimelines(w, {intro});
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datafile {

class DataFileWriter;

struct PathPointDesc {
  float x = 0, y = 0, speed = 100;
};

struct PathDesc {
  std::string name;
  uint32_t kind = 0;  // 1 smooth
  bool closed = false;
  int32_t precision = 4;
  std::vector<PathPointDesc> points;
};

struct TimelineMoment {
  int32_t time = 0;
  int32_t codeIndex = -1;   // -1: the moment runs nothing
  bool withEvent = true;    // false: event offset 0
};

struct TimelineDesc {
  std::string name;
  std::vector<TimelineMoment> moments;  // written in the given order
};

// Enters the names and adds the chunk; an empty slot writes offset 0.
void AddPaths(DataFileWriter& game, std::vector<std::optional<PathDesc>> paths);
void AddTimelines(DataFileWriter& game, std::vector<std::optional<TimelineDesc>> timelines);

}  // namespace datafile
