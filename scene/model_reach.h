// How far a model reaches from its centre of rotation, the world's origin: the radius of a
// sphere about the origin that holds it at every angle, for telling whether any of it can lie
// behind the light.
#pragma once

#include "models/dxf_model.h"
#include "models/model_3ds.h"

float dxfReach(const DxfModel& model);
float meshReach(const Model3ds& model);
// The ring of `rings` x `segments` points as drawRing draws it.
float ringReach(int rings, int segments);
