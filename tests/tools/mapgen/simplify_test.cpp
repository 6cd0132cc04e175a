// Joining, simplification and the slot's point limit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "mapgen/line_network.h"
#include "mapgen/simplify.h"

using namespace mapgen;

namespace {

// Takes map lines through the steps that make them fit a slot. buildChains joins pieces and marks
// the points that must not move, simplifyChain thins one chain within an error bound, and
// fitToLimit reports the tolerance at which all colour groups together meet a point limit.
// storedPointCount is the common measure, so the tests compare it with the total that fitToLimit
// returns. Input comes from closed squares and seeded random walks.
MapLine square(int x, int y, int size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

// A wiggly line of n points, like a coastline.
MapLine randomWalk(std::mt19937& rng, int n) {
  // The + 1 below shifts each x step to -39..41, so a walk drifts slowly to the right. Braces
  // evaluate from left to right, so x is drawn before y.
  std::uniform_int_distribution<int> step(-40, 40);
  MapLine l{{step(rng) * 100 + 1, step(rng) * 100 + 1}};
  for (int i = 1; i < n; ++i) l.push_back({l.back().x + step(rng) + 1, l.back().y + step(rng)});
  return l;
}

// A chain of n points has n - 1 segments, so the sum does not depend on how the edges were split
// into chains.
int segmentCount(const std::vector<Chain>& chains) {
  int n = 0;
  for (const Chain& c : chains) n += static_cast<int>(c.points.size()) - 1;
  return n;
}

}  // namespace

TEST(LineNetwork, ABorderTwoAreasShareIsKeptOnce) {
  // Two squares side by side: 8 edges drawn, 7 different.
  const auto chains = buildChains({square(100, 100, 50), square(150, 100, 50)});
  EXPECT_EQ(segmentCount(chains), 7);
}

TEST(LineNetwork, PiecesThatMeetEndToEndBecomeOnePolyline) {
  // The middle piece runs backwards, from (20, 5) to (10, 1), so joining has to turn it round.
  const auto chains = buildChains({{{1, 1}, {10, 1}}, {{20, 5}, {10, 1}}, {{20, 5}, {30, 9}}});
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].points.size(), 4u);
}

TEST(LineNetwork, JunctionsOfThreeOrMoreStretchesAreFixed) {
  // A T: the meeting point at (50, 1) must survive simplification.
  const auto chains = buildChains({{{1, 1}, {50, 1}, {100, 1}}, {{50, 1}, {50, 60}}});
  int fixedAtJunction = 0;
  for (const Chain& c : chains) {
    for (size_t i = 0; i < c.points.size(); ++i) {
      if (c.points[i] == MapPoint{50, 1} && c.fixed[i]) ++fixedAtJunction;
    }
  }
  EXPECT_GE(fixedAtJunction, 1);
  for (const Chain& c : chains) {
    // The bound is ten times the size of the T, so distance alone would never keep the junction.
    const MapLine s = simplifyChain(c, 1000);
    EXPECT_TRUE(std::find(s.begin(), s.end(), MapPoint{50, 1}) != s.end());
  }
}

TEST(Simplify, DouglasPeuckerDropsPointsWithinTheErrorBound) {
  Chain c{{{1, 0}, {50, 3}, {100, 0}, {150, 40}, {200, 0}}, {}};
  // (150, 40) lies 40 off the base line and (100, 0) about 26 off the next chord, so both stay;
  // (50, 3) is only 3 off the last chord and goes.
  EXPECT_EQ(simplifyChain(c, 5), (MapLine{{1, 0}, {100, 0}, {150, 40}, {200, 0}}));
  EXPECT_EQ(simplifyChain(c, 0), c.points) << "no bound, no loss";
  EXPECT_EQ(simplifyChain(c, 100), (MapLine{{1, 0}, {200, 0}}));
}

TEST(Simplify, AClosedRingKeepsItsShape) {
  Chain ring{square(100, 100, 1000), {}};
  // The bound exceeds the diagonal of about 1414, and both ends are the same point, so a plain
  // distance test would collapse the ring.
  const MapLine s = simplifyChain(ring, 5000);
  EXPECT_GE(s.size(), 3u) << "start, far corner, start";
  EXPECT_EQ(s.front(), s.back());
}

TEST(Simplify, StoredPointsCountEveryPolylineStartAndTheEndLine) {
  const std::vector<ColouredLine> lines{{6, {{1, 1}, {2, 2}, {3, 3}}}, {11, {{5, 5}, {6, 6}}}};
  EXPECT_EQ(storedPointCount(lines), 3 + 1 + 2 + 1 + 1);
  EXPECT_EQ(storedPointCount({}), 1);
}

TEST(Simplify, ASmallMapIsWrittenWithoutLoss) {
  std::mt19937 rng(7);
  ColourGroup g{11, buildChains({randomWalk(rng, 300)})};
  const FitResult r = fitToLimit({g});
  EXPECT_EQ(r.tolerance, 0);
  EXPECT_EQ(r.storedPoints, storedPointCount(r.lines));
  EXPECT_EQ(r.lines.size(), 1u);
}

TEST(Simplify, ALargeMapIsTightenedToTheSlotLimitAndKeepsItsVisibleLines) {
  std::mt19937 rng(11);
  std::vector<MapLine> coast;
  for (int i = 0; i < 60; ++i) coast.push_back(randomWalk(rng, 400));
  // Twenty big islands and two hundred specks of one unit.
  std::vector<MapLine> islands;
  for (int i = 0; i < 20; ++i) islands.push_back(square(-20000 + i * 1500, 20000, 1000));
  for (int i = 0; i < 200; ++i) islands.push_back(square(-20000 + i * 100, -20000, 1));
  const std::vector<ColourGroup> groups{{11, buildChains(coast)}, {6, buildChains(islands)}};
  for (int limit : {1500, 900}) {
    SCOPED_TRACE(limit);
    const FitResult r = fitToLimit(groups, limit);
    EXPECT_LE(r.storedPoints, limit);
    EXPECT_GT(r.storedPoints, limit * 9 / 10) << "uses the room it has";
    EXPECT_EQ(r.storedPoints, storedPointCount(r.lines));
    EXPECT_GT(r.tolerance, 0);
    int bigIslands = 0;
    for (const ColouredLine& l : r.lines) {
      // A first side of 1000 or more tells a big island from a speck, whose sides are 1.
      if (l.colour == 6 && l.points.size() >= 3 &&
          std::abs(l.points[1].x - l.points[0].x) + std::abs(l.points[1].y - l.points[0].y) >=
              1000) {
        ++bigIslands;
      }
    }
    EXPECT_EQ(bigIslands, 20) << "every island that is still visible stays";
    const long visibleCoast =
        std::count_if(groups[0].chains.begin(), groups[0].chains.end(),
                      [&](const Chain& c) { return visibleAt(c, r.tolerance); });
    EXPECT_EQ(std::count_if(r.lines.begin(), r.lines.end(),
                            [](const ColouredLine& l) { return l.colour == 11; }),
              visibleCoast)
        << "every coastline still visible is kept";
    // Without this floor the equality above would also hold if nearly all the coast had vanished.
    EXPECT_GE(visibleCoast, static_cast<long>(groups[0].chains.size()) * 9 / 10);
  }
}

TEST(Simplify, ChainsAllAlikeThatCannotFitTogetherLeaveTheLargestRatherThanNothing) {
  // A border that areas meet all along (a box edge), with more junctions than the slot holds:
  // 2000 small areas side by side along one long line.
  std::vector<MapLine> areas;
  for (int i = 0; i < 2000; ++i) areas.push_back(square(-30000 + i * 30, 20000, 30));
  const std::vector<ColourGroup> groups{{6, buildChains(areas)}};
  const FitResult r = fitToLimit(groups, 1500);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_LE(r.storedPoints, 1500);
  EXPECT_EQ(r.storedPoints, storedPointCount(r.lines));
  // The line the areas sit along, 60000 units long, is what the map keeps.
  int longLines = 0;
  for (const ColouredLine& l : r.lines) {
    int x0 = l.points[0].x, x1 = x0;
    for (MapPoint p : l.points) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
    }
    longLines += x1 - x0 >= 59000;
  }
  EXPECT_GE(longLines, 1);
}
