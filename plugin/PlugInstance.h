#pragma once

class TarvikHalvane;

// Builds one plug-in object under the process-wide creation lock, for every
// format's create call. An exception from the constructor passes on after
// the lock is released.
TarvikHalvane* NewPlugInstance();
