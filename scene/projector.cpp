// The projectors kept across a rebuild of the Scene.
#include "scene/projector.h"

KeptProjectors keptProjectors;
