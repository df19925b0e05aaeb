#pragma once

/*  The three children of a site master (web server, schedule list, 3rd-party control table) and
    the entries of the last two. A site master finds each child by its class; the project holds
    a schedule list of its own. */
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectWebServerContainer.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectScheduleComponent.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectThirdPartyControlComponent.h"
