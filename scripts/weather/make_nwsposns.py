#!/usr/bin/env python3
"""Writes data/station/NWSposns.dat, the weather-service observation sites of North America.

The sites come from the station list of Debian's weather-util-data package
(/usr/share/weather-util/stations.gz, ISC licence, compiled from US public-domain sources of the
National Weather Service and NOAA). Run it again after an update of that package:

    apt-get install weather-util-data     # or: apt-get download weather-util-data; dpkg -x ...
    scripts/weather/make_nwsposns.py [STATIONS.gz] [OUTPUT]

Each line of the output: identifier in columns 1-5, latitude DDMM in 8-11, longitude DDDMM in
13-17 (north and west), description from 20. The identifier is the site's call letters as
weather-service observations name them: the ICAO code without its region letter (KDCA is DCA,
PANC is ANC, CYUL is YUL).
"""

import gzip
import html
import math
import re
import sys

DEFAULT_STATIONS = "/usr/share/weather-util/stations.gz"
DEFAULT_OUTPUT = "data/station/NWSposns.dat"
# The region letters kept: the contiguous USA (K), Alaska (PA), Hawaii (PH) and Canada (C).
REGIONS = (("K", 1), ("PA", 1), ("PH", 1), ("C", 1))
DESCRIPTION_WIDTH = 40


def sections(text):
    """Yields (name, {key: value}) for every [name] section of the station list."""
    name, values = None, {}
    for line in text.splitlines():
        if line.startswith("["):
            if name:
                yield name, values
            name, values = line.strip("[] "), {}
        elif "=" in line and name:
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    if name:
        yield name, values


def degrees_minutes(value, width):
    """Whole degrees and minutes, rounded to the minute, as DDMM (width 4) or DDDMM (width 5)."""
    minutes = round(abs(value) * 60)
    return "%0*d%02d" % (width - 2, minutes // 60, minutes % 60)


def identifier(icao):
    for prefix, drop in REGIONS:
        if icao.startswith(prefix) and len(icao) == 4:
            return icao[drop:]
    return None


def unescaped(text):
    """The text with its HTML character references decoded; the list holds some twice over
    ("&amp;#39;" for an apostrophe)."""
    while True:
        decoded = html.unescape(text)
        if decoded == text:
            return text
        text = decoded


def description(text):
    text = unescaped(text)
    text = re.sub(r",\s*(United States( of America)?|Canada|USA|US)\.?$", "", text)
    return text[:DESCRIPTION_WIDTH].rstrip()


def main():
    stations = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_STATIONS
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    with gzip.open(stations, "rt", encoding="utf-8") as f:
        text = f.read()
    sites = {}
    for name, values in sections(text):
        icao = name.upper()
        ident = identifier(icao)
        location = values.get("location", "None")
        if not ident or location == "None" or "description" not in values:
            continue
        if values["description"].startswith("unknown station"):
            continue
        lat_rad, lon_rad = (float(v) for v in location.strip("()").split(","))
        lat, lon = math.degrees(lat_rad), math.degrees(lon_rad)
        if lat <= 0 or lon >= 0 or lon < -180:
            continue  # the file holds north latitudes and west longitudes only
        # The contiguous USA first: a K site keeps its call letters against a later namesake.
        if ident in sites and not sites[ident][0].startswith("K"):
            del sites[ident]
        if ident in sites:
            continue
        line = "%-5s  %s %s  %s" % (ident, degrees_minutes(lat, 4), degrees_minutes(lon, 5),
                                    description(values["description"]))
        sites[ident] = (icao, line.encode("ascii", "replace").decode("ascii"))
    with open(output, "w", encoding="ascii", newline="\r\n") as f:
        for ident in sorted(sites):
            f.write(sites[ident][1] + "\n")
    print("%s: %d sites" % (output, len(sites)))


if __name__ == "__main__":
    main()
