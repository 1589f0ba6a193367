# The navigation tree CGI (installed as Kordal/tree.cgi) and its node classes.
# The classes form a static library that the CGI and the tree's tests link.
add_library(kordal_tree STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CTreeNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreeMarkup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortNodeChildren.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CQuorvelNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSerialChanelListNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CEthChanelListNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSerialChanelNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTCPChanelNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CUDPChanelNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDriverNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CUSONode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CAttachNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTrendNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTreeBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/COMPortsList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDriversDescriptionParser.cpp)
target_include_directories(kordal_tree PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kordal_tree PUBLIC kordal_common Pelmar)

kordal_cgi(tree Kordal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CPage.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tree.cpp
  LIBS kordal_tree
  OUTPUT tree.cgi)
