# Writes the software centre's description: the template with the build's version, and the
# developers' addresses and the screenshots' addresses where the build was given them. Included by
# Install.cmake, or run on its own, as the install test does to see the description a build with a
# homepage would make:
#   cmake -DZARVIO_METAINFO_OUTPUT=<file> -DPROJECT_VERSION=<version> [-DZARVIO_HOMEPAGE=<url>]
#         [-DZARVIO_CONTACT_EMAIL=<address>] [-DZARVIO_BUGTRACKER=<url>] -P packaging/Metainfo.cmake
set(ZARVIO_METAINFO_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/../resources/desktop/org.zarvio.Zarvio.metainfo.xml.in)

# The screenshots tools/make-screenshots.sh makes, with what each shows; the package carries them,
# and the description names them by their place on the homepage.
set(ZARVIO_SCREENSHOTS
    "panel|The control panel over a movie and its subtitles"
    "windowed|A movie in its window with a subtitle under the picture"
    "fullscreen|A movie fullscreen with its subtitles")

set(ZARVIO_METAINFO_ADDRESSES "")
if(ZARVIO_CONTACT_EMAIL)
    string(APPEND ZARVIO_METAINFO_ADDRESSES "  <update_contact>${ZARVIO_CONTACT_EMAIL}</update_contact>\n")
endif()
if(ZARVIO_HOMEPAGE)
    string(APPEND ZARVIO_METAINFO_ADDRESSES "  <url type=\"homepage\">${ZARVIO_HOMEPAGE}</url>\n")
endif()
if(ZARVIO_BUGTRACKER)
    string(APPEND ZARVIO_METAINFO_ADDRESSES "  <url type=\"bugtracker\">${ZARVIO_BUGTRACKER}</url>\n")
endif()

# A software centre takes screenshots only by a web address, never from a file: without a homepage
# to serve them there are none to name, and the description leaves them out.
set(ZARVIO_METAINFO_SCREENSHOTS "")
if(ZARVIO_HOMEPAGE)
    string(REGEX REPLACE "/+$" "" site "${ZARVIO_HOMEPAGE}")
    string(APPEND ZARVIO_METAINFO_SCREENSHOTS "  <screenshots>\n")
    set(kind " type=\"default\"")
    foreach(entry IN LISTS ZARVIO_SCREENSHOTS)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 name)
        list(GET entry 1 caption)
        string(APPEND ZARVIO_METAINFO_SCREENSHOTS
            "    <screenshot${kind}>\n"
            "      <caption>${caption}</caption>\n"
            "      <image>${site}/screenshots/${name}.png</image>\n"
            "    </screenshot>\n")
        set(kind "")
    endforeach()
    string(APPEND ZARVIO_METAINFO_SCREENSHOTS "  </screenshots>\n")
endif()

if(CMAKE_SCRIPT_MODE_FILE)
    configure_file(${ZARVIO_METAINFO_TEMPLATE} ${ZARVIO_METAINFO_OUTPUT} @ONLY)
endif()
