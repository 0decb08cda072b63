// The process-wide load-failure flag: 0 at start, set to 1 by a start-up loader that fails
// fatally. The scene tests it once after loading; the DXF reader stops early while it is set.
#pragma once

extern int loadFailed;
