#include "stage/EnemyObj.h"
