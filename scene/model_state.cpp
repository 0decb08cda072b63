// The single instances of the model rotation and choice, with their start values: the ring,
// tilted 30 degrees about x and turning about y at 45 degrees a second.
#include "scene/model_state.h"

Vector3 rotationSpeed = {0.0f, 45.0f, 0.0f};
Vector3 rotationAngle = {30.0f, 0.0f, 0.0f};
int modelIndex = ringModel;
