# The Qt widgets of the views folder: the command router, the feature tree and the list view.
foreach(name CommandRouter ContextMenuRequest FeatureTreeCtrl LeftView TelvaneView)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
    target_sources(telvane_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  endif()
endforeach()
# Tool-bar, tree and program images.
target_sources(telvane_gui PRIVATE ${PROJECT_SOURCE_DIR}/res/telvane.qrc)
