// The single instance of the user's files: none until the command line or a drop names one.
#include "core/user_file_choice.h"

UserFiles userFiles;
