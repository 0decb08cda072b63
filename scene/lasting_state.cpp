// The single instance of what outlives a Scene, with its start values.
#include "scene/lasting_state.h"

LastingState lasting;
