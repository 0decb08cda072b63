// Saves the frame in the back buffer at the window's current client size, top row first, as
// the next free screenNN.raw (headerless RGB) and screenNN.png in the working directory.
#pragma once

void saveScreenshot();
