# Build settings: service addresses, game codes and keys, ad and analytics
# identifiers, store pages and the preference store's secret texts. They are
# cache variables so that a release build sets them on the command line
# (-DGLOBELLE_...=...); the defaults are development values that point at the
# local stand-in services of tools/ (globelle-services, both on one port).

function(globelle_setting name default doc)
  set(${name} "${default}" CACHE STRING "${doc}")
endfunction()

globelle_setting(GLOBELLE_RANK_SERVER        "http://127.0.0.1:8765" "Ranking service origin")
globelle_setting(GLOBELLE_RANK_GAME_CODE     "globelle-dev"          "Game code at the ranking service")
globelle_setting(GLOBELLE_RANK_GAME_KEY      "ZGV2LWtleS0xMjM0NTY3OA==" "Game access key at the ranking service (24-character Base64)")
globelle_setting(GLOBELLE_HOUSE_AD_SERVER    "http://127.0.0.1:8765" "House-ad service origin")
globelle_setting(GLOBELLE_HOUSE_AD_GAME_CODE "globelle-dev"          "Game code at the house-ad service")
globelle_setting(GLOBELLE_HOUSE_AD_APP_KEY   "dev-house-ad-key"      "Game key at the house-ad service")
globelle_setting(GLOBELLE_HOUSE_AD_MEDIA_HOSTS "127.0.0.1"           "Comma-separated hosts the house ads' GIF and MP4 files may come from")
globelle_setting(GLOBELLE_HTTP_MAX_BODY_BYTES "16777216"            "Largest answer body (web services, house-ad media) taken, in bytes")
globelle_setting(GLOBELLE_STORE_PAGE         "https://store.example.invalid/apps/globelle" "The game's own store page")
globelle_setting(GLOBELLE_STORE_OTHER_GAME_1 "https://store.example.invalid/apps/other-1" "Store page of the maker's first other game")
globelle_setting(GLOBELLE_STORE_OTHER_GAME_1_NAME "Lumen Lines" "Name of the maker's first other game, shown under its button")
globelle_setting(GLOBELLE_STORE_OTHER_GAME_2 "https://store.example.invalid/apps/other-2" "Store page of the maker's second other game")
globelle_setting(GLOBELLE_STORE_OTHER_GAME_2_NAME "Tidal Tiles" "Name of the maker's second other game, shown under its button")
globelle_setting(GLOBELLE_STORE_OTHER_GAME_3 "https://store.example.invalid/apps/other-3" "Store page of the maker's third other game")
globelle_setting(GLOBELLE_STORE_OTHER_GAME_3_NAME "Ember Trails" "Name of the maker's third other game, shown under its button")
globelle_setting(GLOBELLE_STORE_OTHER_GAME_4 "https://store.example.invalid/apps/other-4" "Store page of the maker's fourth other game")
globelle_setting(GLOBELLE_STORE_OTHER_GAME_4_NAME "Paper Kites" "Name of the maker's fourth other game, shown under its button")
globelle_setting(GLOBELLE_VIDEO_ADS_GAME_ID  "1234567"               "Game ID at the placement-based ad network")
globelle_setting(GLOBELLE_MOBILE_ADS_APP_ID  "dev-mobile-ads-app"    "Application ID at the mobile ad network")
globelle_setting(GLOBELLE_MOBILE_ADS_BANNER_ID "dev-banner-unit"     "Banner unit ID at the mobile ad network")
globelle_setting(GLOBELLE_MOBILE_ADS_INTERSTITIAL_ID "dev-interstitial-unit" "Interstitial unit ID at the mobile ad network")
globelle_setting(GLOBELLE_MOBILE_ADS_VIDEO_ID "dev-rewarded-unit" "Rewarded unit ID at the mobile ad network (the rewarded fallback; empty: none)")
globelle_setting(GLOBELLE_APP_EVENTS_APP_ID  "dev-app-events"        "Application ID of the app-events analytics SDK")
globelle_setting(GLOBELLE_EVENTLOG_API_KEY   "DEVKEY00000000000000"  "Key of the usage analytics SDK (20 capitals and digits)")
globelle_setting(GLOBELLE_PREFS_PRIVATE_KEY  "devprivatekz"          "Preference store secret: 12 lower-case letters")
globelle_setting(GLOBELLE_PREFS_KEY_0        "devkeyone"             "Preference store secret: 9 lower-case letters")
globelle_setting(GLOBELLE_PREFS_KEY_1        "devkeytwo"             "Preference store secret: 9 lower-case letters")
globelle_setting(GLOBELLE_PREFS_KEY_2        "devkeysix"             "Preference store secret: 9 lower-case letters")

configure_file(${CMAKE_SOURCE_DIR}/settings/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/settings/BuildSettings.h @ONLY)
add_library(build_settings INTERFACE)
target_include_directories(build_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
