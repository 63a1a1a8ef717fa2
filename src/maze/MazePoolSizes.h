#pragma once
// How many copies each pool of a maze slot makes at creation (pieces are
// never made during play): the largest use seen over levels 1-200 and every
// cohort, with room to spare. The scene sizes its pools from here, and the
// maze tests build with the same sizes, so a build that runs out in a test
// runs out in the game.
struct MazePoolSizes {
    int walls = 900, caps = 360, corners = 80, triangles = 100, hexagons = 50;
    int guides = 650, guideTriangles = 100, guideHexagons = 64, balls = 1100;
};
