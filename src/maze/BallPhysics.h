#pragma once
// The ball and the world it rolls in: every physics setting of the game's
// balls, read by the scene's ball template, the physics world, the shared
// test scenes and benchmarks, and the solver's model. Change them here only.
// Figures quoted were measured with the sweep (mazegame --sweep) and the
// physics tests. How Bullet steps them (the maze's frame, the broadphase,
// the ball-wall test, the solver's passes) is PhysicsWorld's, with its
// figures there.

namespace ball_physics {

// Downward pull, units per second squared. At the default camera one unit
// is about 14 px, so a 0.6-unit marble under 9.81 fell like a slow-motion
// one (1.45 s from the centre of level 1's maze to its ring). A hand-held
// marble maze drops a marble across itself in well under a second: this
// brings that fall to about 0.7 s.
inline constexpr float kGravity = 40.0f;

// The physics step, seconds. A ball pressed by the cloud behind it sinks
// into a wall by about gravity x step^2: at 40 with a 0.02 step the piles
// pushed balls through the thin walls (leaks in 59 of the 116 mazes of
// levels 1-40); 0.01 keeps the product where 9.81 at 0.02 had it, and the
// leaks went away.
inline constexpr float kFixedStep = 0.01f;

// The ball's mesh and sphere collider have radius 0.5; the maze's spawn
// grid (Maze::GenerateBalls) scales each ball by 11 / its columns (17 or
// 18), so a ball's radius in the maze is 0.31 or 0.32. Wall clearances use
// the larger.
inline constexpr float kMeshRadius = 0.5f;
inline constexpr float kSpawnSpan = 11.0f;
inline constexpr float BallScale(int columns) { return kSpawnSpan / columns; }
inline constexpr float kRadius = kMeshRadius * kSpawnSpan / 17;

// A unit mass: only the ratios to the chain's stiffness matter.
inline constexpr float kMass = 1;
// Friction and bounce of a glass marble on painted wood (Bullet multiplies
// the ball's by the wall's 0.5): it rolls, barely bounces.
inline constexpr float kFriction = 0.3f;
inline constexpr float kRestitution = 0.1f;
// Rolling balls lose a little spin; no air drag at this size.
inline constexpr float kLinearDrag = 0;
inline constexpr float kAngularDrag = 0.2f;
// Swept collision for a ball moving farther than its radius in one step:
// at this pace a falling ball does.
inline constexpr bool kContinuousCollision = true;

// The chain between consecutive balls: free within the slack, then a pull
// per unit of stretch. Loose: a stiffer chain pins a ball left behind
// against the wall between it and the cloud, and holds the cloud back.
// Damped close to critical (2 sqrt(stiffness x mass) = 0.63): a ball that
// has dropped out hangs on its neighbour still inside until that one
// follows, and with 0.1 it bounced on the chain like a bungee, flinging
// balls about (and some back in round the keeper plates).
inline constexpr float kChainStiffness = 0.1f;
inline constexpr float kChainDamping = 0.6f;
inline constexpr float kChainSlack = 2;

}  // namespace ball_physics
