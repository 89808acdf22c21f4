# Settings fixed when the program is built. The shipped program always reaches
# the built-in host on the lobby port; tests point the socket elsewhere through
# the platform layer, never through these.
set(VINTREL_SERVER_HOST "localhost" CACHE STRING "Lobby server host the client connects to")
set(VINTREL_SERVER_PORT 16246 CACHE STRING "Lobby server port")
# The default of the per-user choice "Secure connection (TLS)", for a lobby
# that ships its own build; each user can still change it.
option(VINTREL_SERVER_TLS "Connect with TLS unless the user turns it off" OFF)
if(VINTREL_SERVER_TLS)
  set(VINTREL_SERVER_TLS_CXX true)
else()
  set(VINTREL_SERVER_TLS_CXX false)
endif()
set(VINTREL_HOME_PAGE "home/index.html" CACHE STRING
  "Home tab address: a URL, or a path relative to the program folder")

# The four identification texts the login carries: 129 characters each, the
# first three lower-case letters, the last digits. Client and server must agree.
function(vintrel_repeat_to out pattern length)
  string(LENGTH "${pattern}" plen)
  math(EXPR times "${length} / ${plen} + 1")
  string(REPEAT "${pattern}" ${times} long)
  string(SUBSTRING "${long}" 0 ${length} cut)
  set(${out} "${cut}" PARENT_SCOPE)
endfunction()
vintrel_repeat_to(_id1 "vintrellobbyclient" 129)
vintrel_repeat_to(_id2 "gamelobbyprotocol" 129)
vintrel_repeat_to(_id3 "desktopqtbuild" 129)
vintrel_repeat_to(_id4 "1602462026" 129)
set(VINTREL_CLIENT_ID1 "${_id1}" CACHE STRING "Client identification text 1 (129 letters a-z)")
set(VINTREL_CLIENT_ID2 "${_id2}" CACHE STRING "Client identification text 2 (129 letters a-z)")
set(VINTREL_CLIENT_ID3 "${_id3}" CACHE STRING "Client identification text 3 (129 letters a-z)")
set(VINTREL_CLIENT_ID4 "${_id4}" CACHE STRING "Client identification text 4 (129 digits)")

foreach(i 1 2 3)
  if(NOT VINTREL_CLIENT_ID${i} MATCHES "^[a-z]+$")
    message(FATAL_ERROR "VINTREL_CLIENT_ID${i} must hold letters a-z only")
  endif()
endforeach()
if(NOT VINTREL_CLIENT_ID4 MATCHES "^[0-9]+$")
  message(FATAL_ERROR "VINTREL_CLIENT_ID4 must hold digits only")
endif()
foreach(i 1 2 3 4)
  string(LENGTH "${VINTREL_CLIENT_ID${i}}" _len)
  if(NOT _len EQUAL 129)
    message(FATAL_ERROR "VINTREL_CLIENT_ID${i} must be 129 characters long")
  endif()
endforeach()
