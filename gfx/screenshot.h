// Saves the frame in the back buffer as the next free screenNN.raw (headerless RGB, top row
// first, Settings.width x Settings.height) in the working directory.
#pragma once

void saveScreenshot();
