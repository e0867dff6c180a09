-- Ardour headless session on the dummy backend's sine input: track "processed" carries the
-- plug-in with a factory preset, track "reference" hears the same input without it. Two exports:
--   <name>-level.wav  the processed track alone (its level and finiteness are checked)
--   <name>-null.wav   both tracks, the reference with inverted polarity: what remains is what the
--                     plug-in changed plus any misalignment between the two tracks (shown by
--                     scripts/ardour-check.sh, not judged: with live input monitoring Ardour
--                     has not been seen to line the two tracks up).
-- Settings come from the environment:
--   VANTEL_SESSION_DIR  new session folder (must not exist)
--   VANTEL_EXPORT_DIR   folder for the exported files
--   VANTEL_EXPORT_NAME  file name stem
--   VANTEL_PLUGIN       plug-in name as Ardour lists it
--   VANTEL_TYPE         "VST3" or "LV2"
--   VANTEL_PRESET       preset label ("" keeps the plug-in's own state)
--   VANTEL_SECONDS      length of each export
local function env (name)
	local v = os.getenv (name)
	assert (v ~= nil, "missing " .. name)
	return v
end

local rate = 48000
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy backend")
backend:set_device_name ("Sine Wave")
backend:set_sample_rate (rate)
backend:set_buffer_size (512)

local session = create_session (env ("VANTEL_SESSION_DIR"), "vantel-check", rate)
assert (session, "session not created")

local capture = C.StringVector ()
AudioEngine:get_physical_inputs (ARDOUR.DataType ("audio"), capture, 0, 0)
assert (capture:size () >= 2, "the dummy backend offers no capture ports")

local function newTrack (name)
	local track = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
	                                       ARDOUR.TrackMode.Normal, true):front ()
	track:input ():disconnect_all (nil)
	track:input ():audio (0):connect (capture:at (0))
	track:input ():audio (1):connect (capture:at (1))
	track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
	return track
end

local processed = newTrack ("processed")
local reference = newTrack ("reference")
reference:phase_control ():set_phase_invert (0, true)
reference:phase_control ():set_phase_invert (1, true)

local ptype = env ("VANTEL_TYPE") == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
local proc = ARDOUR.LuaAPI.new_plugin (Session, env ("VANTEL_PLUGIN"), ptype, "")
assert (not proc:isnil (), "plug-in not found: " .. env ("VANTEL_PLUGIN"))
assert (processed:add_processor_by_index (proc, 0, nil, true) == 0, "plug-in not inserted")

local preset = env ("VANTEL_PRESET")
if preset ~= "" then
	local plugin = proc:to_insert ():plugin (0)
	local pr = plugin:preset_by_label (preset)
	assert (pr, "no preset " .. preset)
	assert (plugin:load_preset (pr), "preset not loaded: " .. preset)
end

-- Let the engine run a moment, so the plug-in settles and its latency is known.
ARDOUR.LuaAPI.usleep (2000000)
print ("plug-in", proc:display_name (), "latency", proc:signal_latency ())

local seconds = tonumber (env ("VANTEL_SECONDS"))
local function export (suffix)
	local e = Session:simple_export ()
	e:set_preset ("75969a1c-3133-4694-864b-a1fa50e43348") -- "WAV @ session-rate"
	e:set_folder (env ("VANTEL_EXPORT_DIR"))
	e:set_name (env ("VANTEL_EXPORT_NAME") .. "-" .. suffix)
	e:set_range (0, seconds * rate)
	assert (e:run_export (), "export failed: " .. suffix)
end

reference:mute_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
export ("level")
reference:mute_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)
export ("null")
print ("exported")
close_session ()
