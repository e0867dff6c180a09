-- Ardour headless session on the dummy backend: a track records the generated input, then two
-- tracks play that recording back from disk; track "processed" carries the plug-in, track
-- "reference" does not. Two exports, 32-bit float:
--   <name>-level.wav  the processed track alone, with the factory preset (level and finiteness
--                     are checked)
--   <name>-null.wav   both tracks, the reference with inverted polarity, after the plug-in was
--                     made transparent through its own parameters (every module off, output
--                     limit off, drive 0 dB, no dither). Its latency stays, so this export is
--                     silent only when Ardour lines the two tracks up by exactly the latency
--                     the plug-in reports: it proves latency-compensated alignment.
-- Playback from disk, not live input: Ardour lines tracks up by reading each one ahead by its
-- latency; with live input monitoring this session was seen to leave the unprocessed track
-- undelayed (its residual was that of a 369-frame lag).
-- Settings come from the environment:
--   VANTEL_SESSION_DIR  new session folder (must not exist)
--   VANTEL_EXPORT_DIR   folder for the exported files
--   VANTEL_EXPORT_NAME  file name stem
--   VANTEL_EXPORT_PRESET Ardour export preset id (a 32-bit float WAV one)
--   VANTEL_PLUGIN       plug-in name as Ardour lists it
--   VANTEL_TYPE         "VST3", "LV2", or "none": the same session without a plug-in (Ardour
--                       alone, to count its own crashes)
--   VANTEL_PRESET       preset label ("" keeps the plug-in's own state)
--   VANTEL_SECONDS      length of each export
--   VANTEL_INPUT        the dummy backend's generator (e.g. "Pink Noise")
local function env (name)
	local v = os.getenv (name)
	assert (v ~= nil, "missing " .. name)
	return v
end

local rate = 48000
local seconds = tonumber (env ("VANTEL_SECONDS"))
-- Recorded material starts this long before the exported range and ends this long after it.
local margin = rate // 2
local disposition = PBD.GroupControlDisposition.NoGroup

-- Nothing here waits a fixed time: a loaded machine runs the engine slower than real time, so
-- every wait polls for what it waits for, with a generous limit.
local pollMicroseconds = 20000
local patienceSeconds = 300
local function waitUntil (what, condition)
	for _ = 1, patienceSeconds * 1000000 // pollMicroseconds do
		if condition () then return end
		ARDOUR.LuaAPI.usleep (pollMicroseconds)
	end
	error ("gave up waiting for " .. what)
end

-- Lets the engine run `samples` more samples; the tracks' plug-ins run in every cycle, also
-- while the transport stands.
local function runEngineFor (samples)
	local target = AudioEngine:processed_samples () + samples
	waitUntil (samples .. " more samples through the engine",
	           function () return AudioEngine:processed_samples () >= target end)
end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no dummy backend")
backend:set_device_name (env ("VANTEL_INPUT"))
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
	return track
end

local processed = newTrack ("processed")
local reference = newTrack ("reference")
reference:phase_control ():set_phase_invert (0, true)
reference:phase_control ():set_phase_invert (1, true)

-- Record the generator on the reference track; the processed track then plays the same
-- playlist, so both hold the very same audio (two recordings could differ where the machine was
-- too slow to keep up).
reference:rec_enable_control ():set_value (1, disposition)
local needed = seconds * rate + 2 * margin + rate // 2
Session:maybe_enable_record (false)
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
waitUntil ("the recording", function () return Session:transport_sample () >= needed end)
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
waitUntil ("the transport to stop", function () return Session:transport_stopped () end)
Session:disable_record (false, false)
reference:rec_enable_control ():set_value (0, disposition)
local recorded = 0
for region in reference:playlist ():region_list ():iter () do
	recorded = math.max (recorded, region:length ():samples ())
end
assert (recorded >= seconds * rate + 2 * margin,
        string.format ("%d frames recorded, transport at %d", recorded, Session:transport_sample ()))
assert (processed:use_playlist (ARDOUR.DataType ("audio"), reference:playlist (), false) == 0, "playlist not shared")

local withPlugin = env ("VANTEL_TYPE") ~= "none"
local ptype = env ("VANTEL_TYPE") == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
local proc, plugin
if withPlugin then
	proc = ARDOUR.LuaAPI.new_plugin (Session, env ("VANTEL_PLUGIN"), ptype, "")
	assert (not proc:isnil (), "plug-in not found: " .. env ("VANTEL_PLUGIN"))
	assert (processed:add_processor_by_index (proc, 0, nil, true) == 0, "plug-in not inserted")
	plugin = proc:to_insert ():plugin (0)

	local preset = env ("VANTEL_PRESET")
	if preset ~= "" then
		local pr = plugin:preset_by_label (preset)
		assert (pr, "no preset " .. preset)
		assert (plugin:load_preset (pr), "preset not loaded: " .. preset)
	end
end

-- Let the engine run a second of audio, so the plug-in settles and its latency is known.
runEngineFor (rate)
if withPlugin then
	print ("plug-in", proc:display_name (), "latency", proc:signal_latency ())
end

local function export (suffix)
	local e = Session:simple_export ()
	e:set_preset (env ("VANTEL_EXPORT_PRESET"))
	e:set_folder (env ("VANTEL_EXPORT_DIR"))
	e:set_name (env ("VANTEL_EXPORT_NAME") .. "-" .. suffix)
	e:set_range (margin, margin + seconds * rate)
	assert (e:run_export (), "export failed: " .. suffix)
end

reference:mute_control ():set_value (1, disposition)
export ("level")

-- The plug-in's parameters that make it pass audio unchanged, by id and host name, with their
-- normalised values. Both formats show normalised values to Ardour: a VST3 parameter is reached by
-- its index, an LV2 parameter is a patch property that Ardour offers as a control named after its
-- URI.
local transparent = {
	{ id = "compEnabled",        name = "Compressor Enabled", value = 0.0 },
	{ id = "peakLimiterEnabled", name = "Peak Lim Enabled",   value = 0.0 },
	{ id = "hfLimiterEnabled",   name = "HF Lim Enabled",     value = 0.0 },
	{ id = "clipperEnabled",     name = "Clipper Enabled",    value = 0.0 },
	{ id = "outputDrive",        name = "Output Drive",       value = 0.5 },  -- 0 dB of -18..+18 dB
	{ id = "outputLimit",        name = "Output Lim PCM",     value = 1.0 },  -- "Off", last of three
	{ id = "dithering",          name = "Dithering",          value = 0.0 },
}
if not withPlugin then
	-- Nothing to make transparent.
elseif ptype == ARDOUR.PluginType.VST3 then
	local index = {}
	for i = 0, plugin:parameter_count () - 1 do
		local ok = false
		index[plugin:parameter_label (plugin:nth_parameter (i, ok))] = i
	end
	for _, p in ipairs (transparent) do
		assert (index[p.name], "no parameter " .. p.name)
		assert (ARDOUR.LuaAPI.set_processor_param (proc, index[p.name], p.value), "not set: " .. p.name)
	end
else
	local controls = {}
	local automatable = proc:to_automatable ()
	for param in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (param, false)
		if not control:isnil () then
			controls[control:name ():match (":([^:]+)$") or ""] = control
		end
	end
	for _, p in ipairs (transparent) do
		assert (controls[p.id], "no property " .. p.id)
		controls[p.id]:set_value (p.value, disposition)
	end
end
-- The changes reach the plug-in with its next blocks; module switches fade over a few of them.
runEngineFor (rate)

reference:mute_control ():set_value (0, disposition)
export ("null")
print ("exported")
close_session ()
