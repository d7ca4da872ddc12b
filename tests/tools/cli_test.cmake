# Runs the siteswap tool the way a script would and checks its lines and exit codes.
function(expect_run expected_code expected_output)
    execute_process(COMMAND ${SITESWAP} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT code EQUAL expected_code)
        message(FATAL_ERROR "siteswap ${ARGN}: exit ${code}, expected ${expected_code}\n${out}${err}")
    endif()
    string(FIND "${out}" "${expected_output}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "siteswap ${ARGN}: output lacks\n  ${expected_output}\ngot\n  ${out}")
    endif()
endfunction()

# Help and version go to standard output and succeed; a usage error shows the same usage on
# standard error alone and exits 2.
function(expect_streams expected_code stdout_regex stderr_regex)
    execute_process(COMMAND ${SITESWAP} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT code EQUAL expected_code OR NOT out MATCHES "${stdout_regex}"
       OR NOT err MATCHES "${stderr_regex}")
        message(FATAL_ERROR "siteswap ${ARGN}: exit ${code}, expected ${expected_code}\n"
                            "stdout:\n${out}\nstderr:\n${err}")
    endif()
endfunction()

set(usage_text "^usage: siteswap info S[.][.][.] [|] info -\n.*siteswap diagram S -o [^\n]*\n$")
foreach(asking --help -h help)
    expect_streams(0 "${usage_text}" "^$" ${asking})
endforeach()
string(REPLACE "." "[.]" version_pattern "${VERSION}")
expect_streams(0 "^siteswap ${version_pattern}\n$" "^$" --version)
expect_streams(2 "^$" "^siteswap: unknown command '--frobnicate'\nusage: siteswap info" --frobnicate)
expect_streams(2 "^$" "^siteswap: no command\nusage: siteswap info")
expect_streams(2 "^$" "usage: siteswap info" points 3)

expect_run(0 [=[{"siteswap":"531","valid":true,"balls":3,"period":6,"spread":1,"terms":[{"value":5,"rCount":0,"qCount":0},{"value":3,"rCount":0,"qCount":0},{"value":1,"rCount":0,"qCount":1}],"startLoop":72,"endLoop":264,"maxWidth":80,"maxHeight":226.725021,"sync":false,"multiplex":false,"beats":3}]=] info 531)
expect_run(0 [=["balls":3,"period":4,"spread":1,"terms":[{"beat":0,"hand":1,"tosses":[{"value":4,"rCount":0,"qCount":0,"crossing":false}]},{"beat":0,"hand":0,"tosses":[{"value":2,"rCount":0,"qCount":0,"crossing":true}]},{"beat":2,"hand":0,"mirrored":true,"tosses":[{"value":4,]=] info "(4,2x)*")
expect_run(0 [=["sync":true,"multiplex":false,"beats":4}]=] info "(4,2x)*")
expect_run(0 [=[{"siteswap":"41x(4x,3)","valid":true,"balls":3,"period":8,]=] info "41x(4x,3)")
expect_run(0 [=["sync":true,"multiplex":false,"beats":4}]=] info "41x(4x,3)")
expect_run(0 [=[{"beat":2,"tosses":[{"value":5,"rCount":0,"qCount":0,"crossing":false},{"value":4,"rCount":0,"qCount":0,"crossing":false}]}]]=] info "24[54]")
expect_run(0 [=["terms":[{"value":11,"rCount":0,"qCount":0},{"value":1,"rCount":0,"qCount":1}]]=] info b1)
expect_run(1 [=["reason":"the throws average 7/2 (3.5): not a whole number of balls"]=] info "(4,3)")
expect_run(0 [=[{"from":"3","to":"(4,2x)*","at":0,]=] transition 3 "(4,2x)*" --at 0)
expect_run(0 [=["spread":1.67999995]=] info 9)
expect_run(1 [=[{"siteswap":"432","valid":false,"reason":"throws 1 and 2 land on the same beat"}]=] info 5 432)
expect_run(1 [=["reason":"'R' at position 2 must stand right before a single throw"]=] info 3R)
expect_run(2 "" info)
# Valid notation too large to lay out: valid, with its balls and beats, and why apart.
expect_run(0 [=[{"siteswap":"[9bdfh][1111z]","valid":true,"balls":52,"beats":2,"layout":false,"layoutReason":"the pattern repeats only after more than 16384 beats"}]=] info "[9bdfh][1111z]")
expect_run(1 [=["reason":"the throws average 9/2 (4.5): not a whole number of balls"]=] info 5454)
expect_run(2 "" frobnicate)
expect_run(2 "" points 3 --at nan)
expect_run(0 [=[{"time":64,"balls":[[-37.5,71.2000046],[-5,60],[80,-20]],"hands":[[80,-20],[-5,60]]}]=] points 3 --at 64)
expect_run(0 [=[{"from":"5","to":"3","at":10,"endSiteSwap1":160,"startTransition":128,"endTransition":352,"startSiteSwap2":256,"balls":5,"startLoop":416,"endLoop":416]=] transition 5 3 --at 10 --points 200)
expect_run(1 [=["siteswap":"54","valid":false]=] transition 5 54 --at 0)
expect_run(0 [=[{"from":"5","to":"771","beat":0,"throws":[6,6],"enter":[],"drop":[],"toBeat":0,"notation":"66"}]=] bridge 5 771)
expect_run(0 [=[{"from":"3","to":"531","beat":0,"throws":[],"enter":[],"drop":[],"toBeat":0,"notation":""}]=] bridge 3 531)
expect_run(0 [=[{"from":"531","to":"40","beat":2,"throws":[0,0,3],"enter":[],"drop":[0],"toBeat":0,"notation":"003"}]=] bridge 531 40 --beat 2)
expect_run(0 [=["throws":[9,9,9,9,9,9,9,9,9],"enter":[3,4,5,6,7,8],"drop":[],"toBeat":0,"notation":"999999999"}]=] bridge 3 11,9,7,)
expect_run(1 [=[{"siteswap":"54","valid":false]=] bridge 5 54)
expect_run(0 [=[{"from":"3","to":"(4,4)","beat":0,"throws":[2,3],"enter":[1],"drop":[],"toBeat":0,"notation":"2x(3x,3x)!"}]=] bridge 3 "(4,4)")
expect_run(0 [=["drop":[0],"toBeat":1,"notation":"3"}]=] bridge "[43]1" 3)
expect_run(0 [=["toBeat":0,"notation":""}
{"from":"531","to":"441","beat":0,"throws":[3],"enter":[],"drop":[],"toBeat":0,"notation":"3"}
{"from":"531","to":"441","beat":0,"throws":[4],"enter":[],"drop":[],"toBeat":1,"notation":"4"}]=] bridge 531 441 --count 3)
expect_run(2 "" bridge 5 3 --count 0)
expect_run(2 "" bridge 5 3 --count)
expect_run(0 [=["notation":"11,11,11,11,11,11,11,11,11,11,11"}]=] bridge 3 b)
expect_run(2 "" bridge 5 3 --beat x)
expect_run(2 "" bridge 5 3 --beat -1)
expect_run(0 [=[{"siteswap":"531","balls":3,"period":3,"ground":true,"prime":true}]=] generate 3 3)
expect_run(0 [=[{"count":1273609}]=] generate 7 7 --sequences --count)
expect_run(0 [=[{"count":6}]=] generate 3 3 --sequences --ground --count)
expect_run(0 [=[{"siteswap":"(4,2x)(2x,4)","balls":3,"period":4,"ground":true]=] generate 3 4 --sync --max 4 --prime --include 4)
expect_run(0 [=[{"siteswap":"24[42]","balls":4,"period":3,"ground":true]=] generate 4 3 --multiplex 2 --max 4 --ground --exclude 0 1)
expect_run(0 [=[{"siteswap":"b1","balls":6]=] generate 6 2 --include b --limit 3)
expect_run(1 [=[{"reason":"the search would walk up to]=] generate 10 10)
expect_run(2 "" generate 3)
expect_run(2 "" generate 3 4 --max)
expect_run(2 "" generate 3 4 --fast)
expect_run(2 "" generate 3 4 --include --count)
expect_run(2 "" bridge 5)

# A routine: its segments, then its points every D units from 0 to its end, numbered as
# the routine numbers its balls; a bad word or file line is refused, usage errors exit 2.
expect_run(0 [=[{"segments":[{"siteswap":"3","loops":1,"start":0,"end":]=] routine 3:1 441:1)
expect_run(0 [=["bridge":"2","juggled":true,"pass":1}],"end":832,"passes":2}]=] routine 3:1 441:1)
execute_process(COMMAND ${SITESWAP} routine 3:1 441:1 --points-every 100 OUTPUT_VARIABLE out)
string(REGEX MATCHALL [=[{"time":[0-9.]+,"balls":\[\[[^]]+\],\[[^]]+\],\[[^]]+\]\],"hands"]=] points "${out}")
list(LENGTH points point_lines)
if(NOT point_lines EQUAL 9)
    message(FATAL_ERROR "routine --points-every 100 over 832 units: ${point_lines} lines of 3 balls\n${out}")
endif()
expect_run(1 [=[{"reason":"532: the throws average]=] routine 3:1 532:1)
expect_run(1 [=[{"reason":"the loops are a whole number from 1 to 99, not '0'"}]=] routine 3:0)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/routine.txt "# warm up\n3 2\n\n531\n")
expect_run(1 [=[routine.txt: line 4: '531' needs a pattern and then its loops"}]=] routine ${CMAKE_CURRENT_BINARY_DIR}/routine.txt)
expect_run(1 [=[routine.txt: line 4:]=] routine --routine-file ${CMAKE_CURRENT_BINARY_DIR}/routine.txt)
expect_run(2 "" routine)
expect_run(2 "" routine 3:1 --points-every 0)
expect_run(2 "" routine 3:1 --fast)
expect_run(2 "" routine 3:1 --routine-file ${CMAKE_CURRENT_BINARY_DIR}/routine.txt)

# Standard input: one siteswap per line, answers in order.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/list.txt "5\n12\n")
execute_process(COMMAND ${SITESWAP} info - INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/list.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE out)
string(REGEX MATCHALL "\"siteswap\":\"[^\"]*\"" names "${out}")
if(NOT code EQUAL 1 OR NOT names STREQUAL "\"siteswap\":\"5\";\"siteswap\":\"12\"")
    message(FATAL_ERROR "info - gave ${code}: ${out}")
endif()

# Pattern files: every pattern line, readable or not, with its title and line number.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/practice.jm "; mine\r\n/Three\r\n3 Cascade\r\n54\r\n\r\n531\tBox\r\n")
expect_run(0 [=[{"siteswap":"3","title":"Cascade","line":3,"valid":true,"balls":3,]=]
           list ${CMAKE_CURRENT_BINARY_DIR}/practice.jm)
expect_run(0 [=[{"siteswap":"54","line":4,"valid":false,"reason":]=]
           list ${CMAKE_CURRENT_BINARY_DIR}/practice.jm)
expect_run(0 [=[{"siteswap":"531","title":"Box","line":6,"valid":true,]=]
           list ${CMAKE_CURRENT_BINARY_DIR}/practice.jm)
# Peer letters are listed as this program reads them alike, the file's text after; lines for
# several jugglers are refused as passing, never read as the solo pattern they hold.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/letters.jm "era Era\n<3p|3p>\n")
expect_run(0 [=[{"siteswap":"e{27}a","written":"era","title":"Era","line":1,"valid":]=]
           list ${CMAKE_CURRENT_BINARY_DIR}/letters.jm)
expect_run(0 [=[{"siteswap":"<3p|3p>","line":2,"valid":false,"reason":"a passing pattern]=]
           list ${CMAKE_CURRENT_BINARY_DIR}/letters.jm)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/four.jml
     "<line notation=\"siteswap\">pattern=7862678682;hss=4</line>\n")
expect_run(0 [=[{"siteswap":"7862678682;hss=4","line":1,"valid":false,"reason":"a passing pattern]=]
           list ${CMAKE_CURRENT_BINARY_DIR}/four.jml)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/list.juggle "[\"5\", 7, \"9r\"]")
expect_run(0 [=[{"siteswap":"9r","line":1,"valid":true]=] list ${CMAKE_CURRENT_BINARY_DIR}/list.juggle)
expect_run(2 "" list ${CMAKE_CURRENT_BINARY_DIR}/missing.jm)
expect_run(2 "" list)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/empty.juggle "")
expect_run(2 "" list ${CMAKE_CURRENT_BINARY_DIR}/empty.juggle)

# Every line printed is JSON, whatever bytes the siteswaps and titles hold: invalid and
# overlong UTF-8, a surrogate, control characters. CMake's parser lets raw control bytes
# through, so they are looked for too; and where the input is not UTF-8 at all, the line
# must be ASCII (the bytes escaped as the Latin-1 characters they would be).
string(ASCII 1 27 127 controls)
string(ASCII 1 controlFirst)
string(ASCII 31 controlLast)
string(ASCII 128 highFirst)
string(ASCII 255 highLast)
function(expect_json_lines ascii)
    execute_process(COMMAND ${SITESWAP} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REPLACE "\n" ";" lines "${out}")
    foreach(line IN LISTS lines)
        if(NOT line STREQUAL "")
            string(JSON ignored ERROR_VARIABLE problem TYPE "${line}")
            if(NOT problem AND line MATCHES "[${controlFirst}-${controlLast}]")
                set(problem "a raw control character")
            endif()
            if(NOT problem AND ascii AND line MATCHES "[${highFirst}-${highLast}]")
                set(problem "bytes that are not ASCII")
            endif()
            if(problem)
                message(FATAL_ERROR "siteswap ${ARGN}: not JSON (${problem}):\n  ${line}")
            endif()
        endif()
    endforeach()
endfunction()
string(ASCII 192 175 overlong)
string(ASCII 237 160 128 surrogate)
string(ASCII 9 tab)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/hostile.jm
     "3${tab}Ca${overlong}scade\n${surrogate} surrogate\n5${controls} bell\n\"\\ quotes\n")
expect_json_lines(FALSE list ${CMAKE_CURRENT_BINARY_DIR}/hostile.jm)
expect_json_lines(TRUE info "${overlong}" "${surrogate}" "5\"" "3${controls}")
expect_json_lines(TRUE points 531 --at 1e10 --at -1e10 --at 3.4e38)
expect_json_lines(TRUE transition 5 3 --at 1e9 --points 1e10)
expect_json_lines(TRUE routine 3:1 "(4,4):1" 51:2 --points-every 64)

# A far time is a time inside the loop: 1e10 is 256 in the loop 72..264 of 531.
execute_process(COMMAND ${SITESWAP} points 531 --at 1e10 OUTPUT_VARIABLE far)
execute_process(COMMAND ${SITESWAP} points 531 --at 256 OUTPUT_VARIABLE near)
string(REGEX REPLACE "^{\"time\":[^,]*," "" far "${far}")
string(REGEX REPLACE "^{\"time\":[^,]*," "" near "${near}")
if(NOT far STREQUAL near OR far MATCHES "null")
    message(FATAL_ERROR "points at 1e10 and at 256 differ:\n  ${far}\n  ${near}")
endif()

# Drawing says nothing on standard error, also where no runtime directory is set (cron,
# ssh without a login session).
if(DRAWS)
    foreach(command "render;3;-o;${CMAKE_CURRENT_BINARY_DIR}/still.png"
                    "diagram;531;-o;${CMAKE_CURRENT_BINARY_DIR}/ladder.png")
        execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_RUNTIME_DIR
                                QT_QPA_PLATFORM=offscreen ${SITESWAP} ${command}
                        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT code EQUAL 0 OR NOT err STREQUAL "")
            message(FATAL_ERROR "siteswap ${command}: exit ${code}, standard error:\n${err}")
        endif()
    endforeach()
endif()

# Hand styles: the built-ins with their lines; --style by name or lines moves the points and
# refuses what is no style; a pattern file's style is listed by name beside the title.
expect_run(0 [=[{"name":"Reverse","text":"Reverse","lines":[{"catch":[10,0],"throw":[32,0]}]}]=]
           styles)
expect_run(0 [=["hands":[[25,-20],[-80,60]]}]=] points 3 --at 64 --style Reverse)
expect_run(0 [=["hands":[[25,-20],[-80,60]]}]=] points 3 --style "{10,0}{32,0}" --at 64)
expect_run(0 [=["startTransition":]=] transition 3 531 --at 50 --style "Mills Mess")
expect_streams(2 "^$" "--style 'Juggle Fast': no hand style is named" points 3 --at 1
               --style "Juggle Fast")
expect_streams(2 "^$" "--style needs" points 3 --at 1 --style)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/styled.jm
     "%Mills Mess\n{-1,0}{-12,0}\n{0,0}{11,0}\n{1,0}{-12,0}\n3 Standard Mills\n%Normal\n3 Cascade\n")
expect_run(0 [=[{"siteswap":"3","title":"Standard Mills","style":"Mills Mess","line":5,]=]
           list ${CMAKE_CURRENT_BINARY_DIR}/styled.jm)
expect_run(0 [=[{"siteswap":"3","title":"Cascade","line":7,]=]
           list ${CMAKE_CURRENT_BINARY_DIR}/styled.jm)
if(DRAWS)
    foreach(command render diagram)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${SITESWAP}
                                ${command} 3 --style Tennis -o ${CMAKE_CURRENT_BINARY_DIR}/tennis.svg
                        RESULT_VARIABLE code ERROR_VARIABLE err)
        if(NOT code EQUAL 0 OR NOT err STREQUAL "")
            message(FATAL_ERROR "siteswap ${command} --style Tennis: exit ${code}\n${err}")
        endif()
    endforeach()
    expect_run(2 "" render 3 --style "{1,2}" -o ${CMAKE_CURRENT_BINARY_DIR}/none.svg)
endif()
