#pragma once

// Light 0 as every lit scene of the show has it: grey ambient 0.2, diffuse 0.8 and specular 0.5
// from a point given in the current modelview's coordinates. Lighting itself is the caller's.
void setPointLight(float x, float y, float z);
