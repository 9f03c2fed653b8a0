#pragma once

// Sets an environment variable of this process for the code under test and the programs it
// starts; an existing value is kept unless replace is true.
void setEnvironment(const char* name, const char* value, bool replace);
