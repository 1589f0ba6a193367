# The sources of libPelmar, named once for the library and the fuzz build.
set(PELMAR_SOURCE_NAMES
  CPelmar.cpp
  CEncodingConverter.cpp
  KorDalValues.cpp
  KorDalUnique.cpp
  CDriverDescriptionParser.cpp
  CIfaceDescriptionParser.cpp
  ParamTypes.cpp)
