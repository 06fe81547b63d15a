# telvane_nokiaframes: the pure FBUS v2 / MBUS v2 frame codecs (no gammu, no Qt).
if(NOT TARGET telvane_nokiaframes)
  add_library(telvane_nokiaframes STATIC ${CMAKE_CURRENT_LIST_DIR}/nokia_frames.cpp)
  target_include_directories(telvane_nokiaframes PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_compile_features(telvane_nokiaframes PUBLIC cxx_std_20)
  target_link_libraries(telvane_nokiaframes PRIVATE telvane_warnings)
endif()
