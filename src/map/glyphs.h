// Symbol glyphs: the small fixed drawing of every station symbol character, and the symbol that
// an object-type letter stands for.
#pragma once

namespace velt {

struct MapStore;

// Draws the glyph of one symbol at pixel (x, y) in plot colour c: the body (the first rule that
// lists the symbol), every decoration that lists it, then the position mark in the dot colour
// (the range-dependent circles of "G" and "?", a 1-pixel-radius dot for every other symbol).
void drawGlyph(MapStore& store, char symbol, float x, float y, int colour);

// The symbol of an object-type letter "@" to "Z" (upper or lower case): the character at
// position (code - 63) of "@'[o#!:&)},+.]x/;-=s\(>W%Yz". "W" gives "W", which the object prompt
// takes as the request for the weather choices (weatherSymbol). Any other key is used as it is,
// as "`" and "*" are.
char selectSymbol(char objectType);

// The weather symbol of a key typed at the weather choices: A "a", C "(", E "e", F "w", G "g",
// K "b", P "p", R the double quote, S "*", W "_"; every other key is its own symbol (B balloon,
// H hurricane, O fog, Q quake, T thunderstorm, "$" sunny).
char weatherSymbol(char key);

}  // namespace velt
