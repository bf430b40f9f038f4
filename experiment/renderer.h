// The row renderer: one ray per pixel from the pinhole, the nearer of the two words or else the
// checkered floor, and the colour of what it meets, with the physics of the run (light travel
// time, aberration, the second image of a camera faster than light, the grey-scale intensity
// factor and the Doppler step). RenderRow draws row CurrentRow and advances it; a step of the
// program calls it once per timer tick.
#pragma once

#include <cstdint>

#include "geometry/raycast.h"

namespace relcam {

// Relative speed beta and Lorentz factor gamma (1 in a classical picture) of the row being
// rendered; read by EmissionAngle and IntensityFactor.
extern double RenderBeta, RenderGamma;

void RenderRow();
// The floor seen along the ray, with its checker pattern (floor or mark colour).
THit CastRayAtFloor(const TRay& ray);
// The angle (degrees) to the plane perpendicular to the motion at which the moving words emitted
// the light that reaches the camera at the angle theta (degrees); 91 when there is none.
double EmissionAngle(double theta);
// The brightening of light emitted at the angle h (degrees); 0 above 90 degrees.
double IntensityFactor(double h);
// The Doppler step of a palette index (spectrum) or grey level.
std::int32_t IntensityToColour(std::int32_t colour);

// A colour computed in floating point as a palette index: rounded half to even, NaN as 0 and
// values beyond any palette saturated, so no conversion overflows.
std::int32_t RoundColour(double value);

}  // namespace relcam
