#pragma once

// Camera set-up for the 3D effects. perspective and lookAt multiply onto whichever GL matrix
// stack is current; they never load or push a matrix.

// Symmetric perspective frustum. Leaves the matrix untouched when zNear equals zFar, when the
// field of view has a zero sine or when aspect is 0.
void perspective(double fovYDeg, double aspect, double zNear, double zFar);

// Viewing rotation and translation. The side, up and backward vectors stand in the columns of
// the rotation, which is the inverse of the usual view rotation: a camera turned by an angle
// about its up axis looks the other way round. The fog world's camera path is composed for
// exactly this matrix. A degenerate view (eye on centre, up along the view) gives a zero
// rotation, never NaN.
void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
            double upX, double upY, double upZ);

// Projection: identity, then perspective(45, 1.33, 0.1, 1200). Modelview: identity, and it
// stays the selected stack.
void setDefaultProjection();
