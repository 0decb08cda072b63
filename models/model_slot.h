// The model slot: the sphere of radius 3 around the origin in which the scene shows the
// displayed model, and where every shipped model fits. A model read from a file that does not
// fit it (modelled at another scale, or far from the origin) is moved and scaled into it.
//
// The fitting changes the model's own vertex data once, after loading, rather than adding a
// transform where the scene draws: the drawings, the normals and the projected texture then
// need nothing new, a model that fits is left untouched to the bit, and the one rule serves
// all three kinds of model. The scene applies it to the models it shows and never to the room.
#pragma once

class Model3ds;
class DxfModel;
class ObjModel;

inline constexpr float modelSlotRadius = 3.0f;  // scene units around the origin

// Each fits its model into the slot when some point of it lies outside, and returns whether
// it did. The model is centred on the middle of its bounding box, and scaled down, uniformly,
// only when the sphere around that middle through its farthest point is larger than the slot:
// a small model far away keeps its size. Points that are not finite take no part.
bool fitIntoModelSlot(Model3ds& model);
bool fitIntoModelSlot(DxfModel& model);
bool fitIntoModelSlot(ObjModel& model);

// A model the user brings is shown as a viewer shows it: centred on the middle of its bounding
// box and scaled uniformly so that the sphere around that middle through its farthest point is
// the slot's sphere, whether it was smaller or larger. A model of no size (one point, or all
// points equal) is only centred.
void fillModelSlot(Model3ds& model);
void fillModelSlot(DxfModel& model);
void fillModelSlot(ObjModel& model);
