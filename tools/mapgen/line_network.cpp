// Segment de-duplication and chain walking over a graph of map points.
#include "line_network.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace mapgen {

namespace {

uint64_t pointKey(MapPoint p) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y);
}

struct Graph {
  std::vector<MapPoint> vertices;
  std::vector<std::vector<int>> edgesAt;  // edge indices per vertex, in the order added
  std::vector<std::pair<int, int>> edges;
  std::unordered_map<uint64_t, int> vertexOf;
  std::unordered_set<uint64_t> edgeSeen;

  int vertex(MapPoint p) {
    auto [it, added] = vertexOf.try_emplace(pointKey(p), static_cast<int>(vertices.size()));
    if (added) {
      vertices.push_back(p);
      edgesAt.emplace_back();
    }
    return it->second;
  }

  void addSegment(MapPoint a, MapPoint b) {
    if (a == b) return;
    const int u = vertex(a), v = vertex(b);
    const uint64_t key = u < v ? (static_cast<uint64_t>(u) << 32) | static_cast<uint32_t>(v)
                               : (static_cast<uint64_t>(v) << 32) | static_cast<uint32_t>(u);
    if (!edgeSeen.insert(key).second) return;
    const int e = static_cast<int>(edges.size());
    edges.emplace_back(u, v);
    edgesAt[u].push_back(e);
    edgesAt[v].push_back(e);
  }
};

}  // namespace

std::vector<Chain> buildChains(const std::vector<MapLine>& lines) {
  Graph g;
  for (const MapLine& line : lines) {
    for (size_t i = 0; i + 1 < line.size(); ++i) g.addSegment(line[i], line[i + 1]);
  }
  std::vector<bool> used(g.edges.size(), false);
  std::vector<size_t> nextEdge(g.vertices.size(), 0);  // first possibly unused slot per vertex

  auto unusedEdgeAt = [&](int v) -> int {
    std::vector<int>& at = g.edgesAt[v];
    while (nextEdge[v] < at.size() && used[at[nextEdge[v]]]) ++nextEdge[v];
    return nextEdge[v] < at.size() ? at[nextEdge[v]] : -1;
  };

  auto otherEnd = [&](int e, int v) {
    return g.edges[e].first == v ? g.edges[e].second : g.edges[e].first;
  };
  // At a junction the walk goes straight on where a stretch does, so that a long straight border
  // that others meet (a box edge with areas along it, the lines of a grid) stays one chain;
  // elsewhere it takes the stretch added first, which follows the line it came along.
  auto nextEdgeFrom = [&](int v, int from) -> int {
    const int first = unusedEdgeAt(v);
    if (first < 0 || from < 0) return first;
    const double inX = g.vertices[v].x - g.vertices[from].x;
    const double inY = g.vertices[v].y - g.vertices[from].y;
    const std::vector<int>& at = g.edgesAt[v];
    for (size_t k = nextEdge[v]; k < at.size(); ++k) {
      if (used[at[k]]) continue;
      const int w = otherEnd(at[k], v);
      const double outX = g.vertices[w].x - g.vertices[v].x;
      const double outY = g.vertices[w].y - g.vertices[v].y;
      if (inX * outY == inY * outX && inX * outX + inY * outY > 0) return at[k];
    }
    return first;
  };

  std::vector<Chain> chains;
  auto walkFrom = [&](int start) {
    Chain c;
    int v = start, from = -1;
    c.points.push_back(g.vertices[v]);
    for (int e = nextEdgeFrom(v, from); e >= 0; e = nextEdgeFrom(v, from)) {
      used[e] = true;
      from = v;
      v = otherEnd(e, v);
      c.points.push_back(g.vertices[v]);
    }
    c.fixed.resize(c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
      c.fixed[i] = g.edgesAt[g.vertexOf[pointKey(c.points[i])]].size() >= 3;
    }
    chains.push_back(std::move(c));
  };

  // Trails that start at odd-degree points end at odd-degree points, which keeps the number of
  // polylines near its least; what is left after them is closed loops.
  for (int v = 0; v < static_cast<int>(g.vertices.size()); ++v) {
    if (g.edgesAt[v].size() % 2 == 1) {
      while (unusedEdgeAt(v) >= 0) walkFrom(v);
    }
  }
  for (int v = 0; v < static_cast<int>(g.vertices.size()); ++v) {
    while (unusedEdgeAt(v) >= 0) walkFrom(v);
  }
  return chains;
}

}  // namespace mapgen
