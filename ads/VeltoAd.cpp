/*
 * Joins the sending game's code to the store link with "&", so url must already carry a query.
 */
#include "ads/VeltoAd.h"

std::string VeltoAd::makeUrl(const std::string& gamecode) const { return url + "&fromapp=" + gamecode; }
