// Chooses the reference point and scale of a map and writes its map-list line.
#include "map_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mapgen {

namespace {
constexpr double minutesPerDegree = 60;
}  // namespace

MapPoint MapFrame::toMap(LonLat p) const {
  const double fx = std::clamp((p.lon - refLon) * scale, -32767.0, 32767.0);
  const double fy = std::clamp((refLat - p.lat) * scale, -32767.0, 32767.0);
  MapPoint m{static_cast<int32_t>(std::lround(fx)), static_cast<int32_t>(std::lround(fy))};
  if (m.x == 0) m.x = fx < 0 ? -1 : 1;
  return m;
}

LonLat MapFrame::toGeo(MapPoint p) const {
  return LonLat{refLon + p.x / scale, refLat - p.y / scale};
}

MapFrame chooseFrame(const GeoBox& box) {
  MapFrame f;
  f.box = box;
  f.refLat = (box.south + box.north) / 2;
  f.refLon = (box.west + box.east) / 2;
  const double half = std::max((box.east - box.west) / 2, (box.north - box.south) / 2);
  f.scale = half > 0 ? std::floor(mapUnitLimit / half) : maxScale;
  f.scale = std::clamp(f.scale, 1.0, maxScale);
  return f;
}

double coverageMiles(const GeoBox& box) {
  const double centreLat = std::fabs((box.south + box.north) / 2);
  const double halfLatMinutes = (box.north - box.south) / 2 * minutesPerDegree;
  const double halfLonMinutes = (box.east - box.west) / 2 * minutesPerDegree;
  // A coverage lets in views up to coverage / 60 degrees of latitude from the centre, where the
  // cosine is smallest; the longitude offset let in there must stay inside the box. The test
  // tightens as the coverage grows, so the largest coverage that passes is found by halving.
  auto fits = [&](double coverage) {
    const double farthestLat = std::min(90.0, centreLat + coverage / minutesPerDegree);
    return coverage <= halfLatMinutes &&
           coverage <= halfLonMinutes * std::cos(farthestLat / degreesPerRadianExact);
  };
  double low = 0, high = halfLatMinutes;
  for (int step = 0; step < 60; ++step) {
    const double mid = (low + high) / 2;
    (fits(mid) ? low : high) = mid;
  }
  // Written with few decimals, rounded down so the written coverage still fits.
  const double unit = low >= 10 ? 1 : 0.01;
  return std::floor(low / unit) * unit;
}

std::string numberText(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string mapListLine(const std::string& name, const GeoBox& box, double coverage,
                        const std::string& text) {
  const double lat = (box.south + box.north) / 2;
  const double lonWest = -(box.west + box.east) / 2;
  return name + ", " + numberText(lat, 4) + ", " + numberText(lonWest, 4) + ", " +
         numberText(coverage, 2) + ", " + text;
}

}  // namespace mapgen
