// The shapes of the block letters A..Z, one row per box, on a grid of five columns (unit u = W/5,
// growing to the right, +y) by nine rows (unit h = H/9, growing upwards, +z), counted from the
// letter's reference point, the centre of column 0 at mid-height. Width is in columns, height in
// rows. A slanted stroke is a box turned about x by +theta (its top leans towards -y, so it runs
// from upper left to lower right as the camera sees it) or by -theta, where
// tan theta = (columns * u) / (rows * h); its axis rises `height` rows, so the box itself is
// height / cos theta rows long and its run is a fixed number of columns whatever u and h are.
#pragma once

#include <array>

namespace relcam::letter_shapes {

struct LetterTurn {
    int sign;              // +1: +theta, -1: -theta, 0: upright
    double columns, rows;  // tan theta = columns * u / (rows * h)
};

constexpr LetterTurn Upright{0, 0, 1};
constexpr LetterTurn Plus(double columns, double rows) {
    return {+1, columns, rows};
}
constexpr LetterTurn Minus(double columns, double rows) {
    return {-1, columns, rows};
}

struct LetterBox {
    double column, row, width, height;
    LetterTurn turn = Upright;
};

struct LetterShape {
    char letter;
    int boxCount;
    std::array<LetterBox, 5> boxes;
};

// clang-format off
constexpr std::array<LetterShape, 26> LetterTable{{
    //      column  row    width  height  turn
    {'A', 4, {{{0,    0,    1,   9},
               {4,    0,    1,   9},
               {2,    4,    5,   1},
               {2,   -2,    5,   1}}}},            // crossbar two rows below the middle
    {'B', 5, {{{1,    0,    1,   9},               // upright one column in
               {4,    0,    1,   9},
               {2,    4,    5,   1},
               {2,   -4,    5,   1},
               {2.5,  0,    4,   1}}}},
    {'C', 3, {{{0,    0,    1,   9},
               {2,    4,    5,   1},
               {2,   -4,    5,   1}}}},
    {'D', 4, {{{1,    0,    1,   9},
               {4,    0,    1,   9},
               {2,    4,    5,   1},
               {2,   -4,    5,   1}}}},
    {'E', 4, {{{0,    0,    1,   9},
               {1,    0,    3,   1},
               {2,    4,    5,   1},
               {2,   -4,    5,   1}}}},
    {'F', 3, {{{0,    0,    1,   9},
               {1,    0,    3,   1},
               {2,    4,    5,   1}}}},
    {'G', 5, {{{0,    0,    1,   9},
               {2,    4,    5,   1},
               {2,   -4,    5,   1},
               {4,   -2,    1,   5},
               {3,    0,    3,   1}}}},
    {'H', 3, {{{0,    0,    1,   9},
               {4,    0,    1,   9},
               {2,    0,    5,   1}}}},
    {'I', 1, {{{0,    0,    1,   9}}}},            // one column wide
    {'J', 3, {{{4,    0,    1,   9},
               {2,    4,    5,   1},
               {3,   -4,    3,   1}}}},
    {'K', 3, {{{0,    0,    1,   9},
               {2,    1.5,  1,   5.2, Minus(4, 5)},
               {2.5, -2,    1,   4.3, Plus(3, 4)}}}},
    {'L', 2, {{{0,    0,    1,   9},
               {2,   -4,    5,   1}}}},
    {'M', 4, {{{0,    0,    1,   9},
               {4,    0,    1,   9},
               {2.7,  2.7,  1,   2.1, Minus(1, 1)},
               {1.3,  2.7,  1,   2.1, Plus(1, 1)}}}},
    {'N', 3, {{{0,    0,    1,   9},
               {4,    0,    1,   9},
               {2,    0,    1,   8,   Plus(1, 2)}}}},
    {'O', 4, {{{0,    0,    1,   9},
               {4,    0,    1,   9},
               {2,    4,    5,   1},
               {2,   -4,    5,   1}}}},
    {'P', 4, {{{0,    0,    1,   9},
               {2,    4,    5,   1},
               {2,    0,    5,   1},
               {4,    2,    1,   5}}}},
    {'Q', 5, {{{0,    0,    1,   9},
               {4,    0,    1,   9},
               {2,    4,    5,   1},
               {2,   -4,    5,   1},
               {3,   -3,    1,   2,   Plus(1, 1)}}}},
    {'R', 5, {{{0,    0,    1,   9},
               {2,    0,    5,   1},
               {2,    4,    5,   1},
               {4,    2,    1,   5},
               {3,   -2,    1,   4.5, Plus(1, 2)}}}},
    {'S', 5, {{{0,    2,    1,   5},
               {2,    4,    5,   1},
               {2,    0,    5,   1},
               {2,   -4,    5,   1},
               {4,   -2,    1,   5}}}},
    {'T', 2, {{{2,    0,    1,   9},
               {2,    4,    5,   1}}}},
    {'U', 3, {{{0,    0,    1,   9},
               {4,    0,    1,   9},
               {2,   -4,    5,   1}}}},
    {'V', 3, {{{2,   -4,    1.2, 1},               // closes the point
               {1,    0,    1,   8,   Plus(1, 4)},
               {3,    0,    1,   8,   Minus(1, 4)}}}},
    {'W', 4, {{{0,    0,    1,   9},
               {4,    0,    1,   9},
               {2.7, -2.7,  1,   2.1, Plus(1, 1)},
               {1.3, -2.7,  1,   2.1, Minus(1, 1)}}}},
    {'X', 2, {{{2,    0,    1,   8,   Plus(1, 2)},
               {2,    0,    1,   8,   Minus(1, 2)}}}},
    {'Y', 4, {{{0,    1.5,  1,   6},               // left stroke from row -1.5 to the top
               {4,    0,    1,   9},
               {2,   -1,    5,   1},
               {2,   -4,    5,   1}}}},
    {'Z', 3, {{{2,    0,    1,   8,   Minus(1, 2)},
               {2,    4,    5,   1},
               {2,   -4,    5,   1}}}},
}};
// clang-format on

}  // namespace relcam::letter_shapes
